#pragma once
// Makes the shift's behaviours known to templates by name.
namespace grill {
void RegisterComponents();
}
