#pragma once
// The pieces every design's screens share: the screen a design starts on,
// the wait that returns to the design menu, and a refusal in a sentence.
#include <string>
#include <string_view>

namespace kov {
struct Session;
namespace anova {

// Row 2 of every front-end screen: the title centred in 80 columns.
inline constexpr std::string_view kTitleLine = "                              ANALYSIS OF VARIANCE";

// The front end's header and the design's name under it.
void startScreen(Session& session, const std::string& name);

// "To return to the design menu, PRESS RETURN." and the wait for it.
void waitForDesignMenu(Session& session);

// Why the design cannot be analysed, where the cursor stands, then the wait.
void say(Session& session, const std::string& why);
// The same a line further down.
void refuse(Session& session, const std::string& why);

}  // namespace anova
}  // namespace kov
