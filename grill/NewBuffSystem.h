#pragma once
// The guests whose visit changes the shift: the beggar takes the whole store and
// stops other guests, the twins bring a train of re-orders, the beauty draws a crowd,
// the greedy guest eats one piece more, the thief takes raw stock. The served and
// present effects named here are filled in with the guest buffs; what serving
// itself needs (how many pieces a guest takes, the time it gives back) is here now.
class Customer;

class NewBuffSystem {
public:
    static NewBuffSystem& Singleton();

    bool buff_NoGuest_OFF = false;
    bool buff_Big_ReOrder_On = false;
    bool buff_Girl = false;
    int buff_Big_ReOrderCount = 0;
    float buff_BonusMoney_Percent = 1;

    void Initialize();
    void Buff_Process(Customer& customer);
    int Buff_Order_Count(const Customer& customer) const;
    void Buff_Satisfied(Customer& customer);
    void Buff_TimeOut(Customer& customer);
};
