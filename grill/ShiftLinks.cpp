#include "grill/ShiftLinks.h"
