#pragma once
// The five timed gifts of the mailbox. A slot is ready again a fixed wait after it
// was last claimed, measured on the UTC clock from the stored claim time: a clock
// set back keeps the slot waiting until it passes that time plus the wait again.
// Gifts are granted at the tap; nothing is watched for them.
#include <string>

namespace engine {
class Random;
}

namespace mail {

constexpr int kSlots = 5;

// A slot is ready once strictly more than its wait has passed since its last claim.
bool IsReady(int slot);
// The top bar's mail dot: a longer mail (slots 0..3) is ready. The 10-minute mail
// (slot 4) comes too often to call for a dot.
bool AnyReady();
// Claims a ready slot: records the claim time, pays the gift, reports it and stores
// the record. Answers the message to show ("" when the slot was not ready).
std::string Claim(int slot, engine::Random& random);

// What slot 3's draw r (0..6) gives: 0 meat (4 in 7), 1 coins (2 in 7), 2 rubies (1 in 7).
int MysteryKind(int r);

}  // namespace mail
