#pragma once
// Main-menu choice 2: means, standard deviations and the correlation matrix, then on request the multiple regression.
namespace kov {
struct Session;
void correlationProgram(Session& session);
}  // namespace kov
