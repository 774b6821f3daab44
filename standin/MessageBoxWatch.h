#pragma once
// Closes the message boxes shown on the installing thread and keeps what they showed.
#include <string>
#include <vector>

namespace vantor::standin {

struct MessageBoxSeen {
    std::string text;
    std::string caption;
    bool errorIcon = false; // shows the system's error icon
    bool hasOwner = false;
    std::vector<int> buttons; // control identifiers of its buttons
};

void WatchMessageBoxes(); // on the thread that will show them
void StopWatchingMessageBoxes();
const std::vector<MessageBoxSeen>& MessageBoxesSeen();

} // namespace vantor::standin
