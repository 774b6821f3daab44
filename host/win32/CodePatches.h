#pragma once

namespace vantor {

// Rewrites the host's code at its three places: the skip jump, the call that now reaches
// NullCall, and the call that now goes through HostCallGate.
void ApplyCodePatches();

} // namespace vantor
