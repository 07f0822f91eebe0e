/*
 * Forwards the review invitation to StoreReviewManager, keeping that include out of the header.
 */
#include "grill/ShiftLinks.h"

#include "app/StoreReviewManager.h"

void ReviewLink::Open() { StoreReviewManager::Open(); }
