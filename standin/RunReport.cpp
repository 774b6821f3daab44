/*
 * Turns a run's collected facts, the recorder's counters and the host's memory at the end into
 * report lines, in one fixed order. ReportRun reads the facts gathered before and during the run,
 * the Recorder as it stands now, the patched code bytes and where they lead, and the host values
 * the tool may have changed. Keys ending in callsCounted subtract the Recorder copy kept in
 * facts.before, so they cover only the frames after the detours went live.
 */
#include "standin/RunReport.h"

#include "standin/FrameProfile.h"
#include "standin/HostDevice.h"
#include "standin/HostImage.h"
#include "standin/MessageBoxWatch.h"

#include <cstdio>

namespace vantor::standin {

namespace {

// Reads N bytes straight from host memory at `at`; each caller picks N as the length of the
// instruction it reports.
template <std::size_t N> void AddBytesAt(Report& r, const std::string& key, HostAddr at) {
    r.addBytes(key, static_cast<const std::uint8_t*>(HostPtr(at)), N);
}

} // namespace

// RelativeTarget yields 0 when `at` holds no 5-byte jump or call, and an empty range such as {0,
// 0} contains nothing.
bool JumpsInto(std::uint32_t at, const ImageRange& range) {
    return range.contains(RelativeTarget(at));
}

// Gives the Protect field of the region VirtualQuery reports for the address, a PAGE_ constant.
DWORD Protection(HostAddr at) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(HostPtr(at), &info, sizeof info);
    return info.Protect;
}

void ReportRun(Report& report, const RunFacts& facts, const HostGame& game) {
    // A reference, not a copy: its counters are read as they stand when each line is added.
    const Recorder& after = Record();
    report.addHex("host.entryPoint", facts.statedEntryPoint);
    report.addBytes("entry.reset.before", facts.resetBefore.data(), facts.resetBefore.size());
    report.addBytes("entry.endScene.before", facts.endSceneBefore.data(),
                    facts.endSceneBefore.size());
    report.add("device.readyAfterMs", std::uint64_t{facts.deviceReadyAfterMs});

    report.add("library.loaded", facts.library != nullptr);
    report.add("library.loadError", std::uint64_t{facts.loadError});
    report.add("messageBox.count", std::uint64_t{MessageBoxesSeen().size()});
    // Each box adds its lines one after another, so a reader pairs text, caption, icon, owner and
    // buttons by their order.
    for (const MessageBoxSeen& box : MessageBoxesSeen()) {
        report.addText("messageBox.text", box.text);
        report.addText("messageBox.caption", box.caption);
        report.add("messageBox.errorIcon", box.errorIcon);
        report.add("messageBox.owner", box.hasOwner);
        std::string buttons;
        for (int id : box.buttons) {
            if (!buttons.empty())
                buttons += ' ';
            buttons += std::to_string(id);
        }
        // Button ids joined by spaces, e.g. "1 2" for two buttons with ids 1 and 2, or the word
        // none when the box listed no buttons.
        report.add("messageBox.buttons", buttons.empty() ? std::string("none") : buttons);
    }
    report.addHex("library.begin", facts.range.begin);
    report.addHex("library.end", facts.range.end);

    // The three patched places, where their calls lead and what is there.
    AddBytesAt<2>(report, "code.skipJump", host::kSkipJump);
    AddBytesAt<6>(report, "code.nullSite", host::kNullCallSite);
    AddBytesAt<5>(report, "code.gateSite", host::kCallGateSite);
    // A generic lambda, so each original byte array is reported with its own size, whatever its
    // length.
    const auto original = [&](const char* key, const auto& bytes) {
        report.addBytes(key, bytes.data(), bytes.size());
    };
    original("code.skipJump.original", OriginalSkipJump());
    original("code.nullSite.original", OriginalNullSite());
    original("code.gateSite.original", OriginalGateSite());
    const std::uint32_t nullTarget = RelativeTarget(host::kNullCallSite);
    const std::uint32_t gateTarget = RelativeTarget(host::kCallGateSite);
    report.addHex("nullSite.target", nullTarget);
    report.add("nullSite.targetInLibrary", facts.range.contains(nullTarget));
    // The target's bytes are read only when it lies inside the library's range.
    if (facts.range.contains(nullTarget))
        AddBytesAt<3>(report, "nullSite.targetCode", nullTarget);
    report.addHex("gateSite.target", gateTarget);
    report.add("gateSite.targetInLibrary", facts.range.contains(gateTarget));
    // The first protection was taken before the library loaded and the next two are read now, so a
    // change the tool made shows as a difference.
    report.addHex("protection.before", facts.protectionBefore);
    report.addHex("protection.nullSite", Protection(host::kNullCallSite));
    report.addHex("protection.gateSite", Protection(host::kCallGateSite));

    // The detours.
    report.add("detours.live", facts.live);
    report.add("detours.liveAfterMs", std::uint64_t{facts.liveAfterMs});
    // True when the first instruction at the recorded entry is a 5-byte relative jump or call
    // whose target lies in the library.
    report.add("detour.reset.inLibrary", JumpsInto(facts.entries.reset, facts.range));
    report.add("detour.endScene.inLibrary", JumpsInto(facts.entries.endScene, facts.range));
    report.add("detour.present.inLibrary", JumpsInto(facts.entries.present, facts.range));
    report.add("detour.camera.inLibrary", JumpsInto(facts.entries.camera, facts.range));
    // Eight bytes, the same length as entry.endScene.before, so the two can be compared byte for
    // byte.
    AddBytesAt<8>(report, "entry.endScene.after", facts.entries.endScene);
    report.add("xinput.replaced", facts.xinputReplaced);

    // Frames: all of them, and those after the detours were live.
    report.add("frames.warmup", std::uint64_t{facts.warmupFrames});
    report.add("frames.counted", std::uint64_t{facts.countedFrames});
    report.add("frames.countedMs", std::uint64_t{facts.countedMs});
    report.add("frames.renderFailures", std::uint64_t{game.renderFailures()});
    report.add("reset.count", std::uint64_t{game.resets()});
    report.add("reset.result", std::uint64_t{static_cast<std::uint32_t>(game.lastResetResult())});
    report.add("skip.bodyRuns", std::uint64_t{after.skipBodyRuns});
    report.add("nullSite.originalCalls", std::uint64_t{after.nullSiteOriginalCalls});
    report.add("nullSite.badArgument", std::uint64_t{after.nullSiteBadArgument});
    report.add("nullSite.imbalance", std::uint64_t{after.nullSiteImbalance});
    report.add("gate.calls", std::uint64_t{standinGateCalls});
    // Unsigned difference from the count taken when the counted frames began, e.g. 250 calls in
    // all with 10 before gives 240.
    report.add("gate.callsCounted", std::uint64_t{standinGateCalls - facts.gateCallsBefore});
    report.add("gate.wrongThis", std::uint64_t{after.gateWrongThis});
    report.add("gate.wrongReturn", std::uint64_t{after.gateWrongReturn});
    report.add("gateSite.imbalance", std::uint64_t{after.gateSiteImbalance});
    report.add("camera.calls", std::uint64_t{after.cameraCalls});
    report.add("camera.callsCounted", std::uint64_t{after.cameraCalls - facts.before.cameraCalls});
    report.add("camera.argsChanged", std::uint64_t{after.cameraArgsChanged});
    report.add("camera.viewReplaced", std::uint64_t{after.cameraViewReplaced});
    report.add("camera.imbalance", std::uint64_t{after.cameraImbalance});
    report.add("xinput.calls", std::uint64_t{after.xinputCalls});
    report.add("xinput.callsCounted", std::uint64_t{after.xinputCalls - facts.before.xinputCalls});
    report.add("xinput.inEndSceneCounted",
               std::uint64_t{after.xinputCallsInEndScene - facts.before.xinputCallsInEndScene});
    report.add("xinput.otherUser", std::uint64_t{after.xinputCallsOtherUser});
    report.add("profile.callsTimed", facts.callsTimed);
    // Profile() and ReportStateBlockCosts add their own lines here, between the call counters and
    // the camera search.
    Profile().report(report);
    ReportStateBlockCosts(facts.stateBlockDevice, report);

    // Where the tool keeps the game camera: the last view the host gave its player camera, as
    // given, and never another camera's.
    if (facts.library) {
        // Each whole matrix, as stored, is searched for among the bytes of the library's writable
        // sections.
        const Matrix4 player = game.gameView();
        const Matrix4 other = game.otherView();
        report.add("camera.playerViewInLibrary",
                   WritableSectionsContain(facts.library, &player, sizeof player));
        report.add("camera.otherViewInLibrary",
                   WritableSectionsContain(facts.library, &other, sizeof other));
    }

    // Host values at the end.
    report.add("host.gameSpeed", std::to_string(HostRead<float>(host::kGameSpeed)));
    report.add("host.drawHud", std::uint64_t{HostRead<std::uint8_t>(host::kDrawHud)});
    // A 16-bit value read at an offset inside the player camera.
    report.add("host.fieldOfView", std::uint64_t{HostRead<std::uint16_t>(
                                       host::kPlayerCamera + host::kCameraFieldOfView)});
    const auto dof =
        HostRead<std::array<float, 5>>(host::kPlayerCamera + host::kCameraDepthOfField);
    // The five depth-of-field floats joined by single spaces.
    std::string dofText;
    for (const float v : dof) {
        if (!dofText.empty())
            dofText += ' ';
        dofText += std::to_string(v);
    }
    report.add("host.depthOfField", dofText);
    report.add("host.forcedLod", std::to_string(HostRead<std::int32_t>(host::kForcedLod1)));
    report.add("host.lookAtCalls", std::uint64_t{after.lookAtCalls});
    report.add("host.removeSkidsCalls", std::uint64_t{after.removeSkidsCalls});
    report.add("host.materials", std::to_string(CountHostMaterials()));
    // What the game's own window procedure received.
    const WindowLog& window = Messages();
    report.add("window.keyDowns", std::uint64_t{window.keyDowns});
    report.add("window.keyUps", std::uint64_t{window.keyUps});
    report.addHex("window.lastKeyFlags", window.lastKeyFlags);
    // The views the scenario kept, for checks made outside the game (the track tool's poses).
    for (const auto& [name, snapshot] : facts.snapshots) {
        std::string numbers;
        for (const Vector4& row : snapshot.view.r)
            for (const float v : {row.x, row.y, row.z, row.w}) {
                char text[32];
                // %.9g gives nine significant digits, enough for a float to read back as the same
                // value; a space precedes every number but the first.
                std::snprintf(text, sizeof text, "%s%.9g", numbers.empty() ? "" : " ", v);
                numbers += text;
            }
        // Keys are built from the snapshot's name, e.g. snapshot.start.view; the map keeps names
        // sorted, so snapshots appear in name order.
        report.add("snapshot." + name + ".view", numbers);
        report.add("snapshot." + name + ".fov", std::to_string(snapshot.fovDegrees));
    }
    report.add("scenario.passed", facts.passed);
    // Written only for a failed run, escaped so it stays on one line.
    if (!facts.passed)
        report.addText("scenario.failure", facts.failure);
}

} // namespace vantor::standin
