#pragma once
// Data menu entry 3: the data set as a table on the screen, then on request on the printer.
namespace kov {
struct Session;
void listData(Session& session);
}  // namespace kov
