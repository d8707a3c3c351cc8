#pragma once
// Pages the help file KOV.HLP on the screen, 22 lines at a time.
namespace kov {
struct Session;
void showHelp(Session& session);
}  // namespace kov
