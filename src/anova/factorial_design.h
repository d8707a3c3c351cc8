#pragma once
// The factorial design's screen: the groups as the cells of two or three
// crossed factors, their levels typed (or given on the command line), one
// variable analysed with the sums of squares of the type asked for.
namespace kov {
struct Session;
namespace anova {
struct DesignFile;

void runFactorial(Session& session, const DesignFile& file);

}  // namespace anova
}  // namespace kov
