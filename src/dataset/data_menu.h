#pragma once
// Main-menu choice 1: the data handling menu and the programs it calls.
namespace kov {
struct Session;
void dataMenu(Session& session);
}  // namespace kov
