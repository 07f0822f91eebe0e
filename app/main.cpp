// Placeholder until the program's front end lands.
int main() { return 0; }
