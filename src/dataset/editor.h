#pragma once
// Data menu entry 4: changes counts, group sizes, names, single values and the three settings.
namespace kov {
struct Session;
void editData(Session& session);
}  // namespace kov
