#pragma once

namespace vantor {

// Which of the three places were written (a place whose page could not be made writable is
// left as it was).
struct CodePatchResults {
    bool skipJump = false;
    bool nullCall = false;
    bool callGate = false;
};

// Rewrites the host's code at its three places: the skip jump, the call that now reaches
// NullCall, and the call that now goes through HostCallGate.
CodePatchResults ApplyCodePatches();

} // namespace vantor
