#include "grill/ShiftLinks.h"

#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"

