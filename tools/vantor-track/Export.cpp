/*
 * ExportTake samples a track at fixed steps with SampleFixedSteps and streams each frame to a
 * TextOutput, either as camera sheet lines or as a Python script. The script is a head, an FPS
 * line, then a FRAMES list of one tuple per frame, then a body that builds and keys the camera
 * from that list. Headers are written from inside the sampling callback on its first frame.
 * PackageRotation turns each game orientation into the package's and keeps consecutive quaternions
 * on the same side.
 */
#include "Export.h"

#include "Sample.h"

#include "tracks/CameraSheet.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace vantor::tool {

namespace {

// The script's head. Frame k of the camera is picture k (000000.png is frame 0).
constexpr std::string_view kScriptHead =
    "# A camera keyed on each frame of a take rendered by Vantor.\n"
    "# Run it in the scripting console of a 3D package that provides the bpy module.\n"
    "# Axes: the game's world is Z up, as the scene's is, and positions are taken as they are.\n"
    "# The game's camera looks along its local +Z with +Y down; this camera looks along its\n"
    "# local -Z with +Y up, so each rotation is the game's turned half a turn about its local X.\n"
    "import math\n"
    "\n"
    "import bpy\n"
    "\n";

// The body uses FPS and FRAMES, so it must come after the list. Since it reads FRAMES[0] and
// FRAMES[-1], the list needs at least one tuple.
constexpr std::string_view kScriptBody =
    "scene = bpy.context.scene\n"
    "data = bpy.data.cameras.new(\"Vantor take\")\n"
    "data.sensor_fit = 'VERTICAL'\n"
    "camera = bpy.data.objects.new(\"Vantor take\", data)\n"
    "scene.collection.objects.link(camera)\n"
    "scene.camera = camera\n"
    "camera.rotation_mode = 'QUATERNION'\n"
    "scene.render.fps = FPS\n"
    "scene.frame_start = FRAMES[0][0]\n"
    "scene.frame_end = FRAMES[-1][0]\n"
    "for frame, x, y, z, qw, qx, qy, qz, fov in FRAMES:\n"
    "    camera.location = (x, y, z)\n"
    "    camera.rotation_quaternion = (qw, qx, qy, qz)\n"
    "    data.angle_y = math.radians(fov)\n"
    "    camera.keyframe_insert(data_path=\"location\", frame=frame)\n"
    "    camera.keyframe_insert(data_path=\"rotation_quaternion\", frame=frame)\n"
    "    data.keyframe_insert(data_path=\"lens\", frame=frame)\n";

void AppendFloat(TextOutput& out, float v) {
    char text[32];
    // to_chars writes the shortest text that reads back as v, and 32 characters hold any float.
    // The returned end pointer minus text is the length appended.
    out.append(
        {text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)});
}

// The package camera's rotation: the game's q times a half turn about X, (w, x, y, z) =
// (-q.x, q.w, q.z, -q.y): exact, only signs and places change. Its sign follows the frame before,
// so the package, which blends between keys, takes the short way.
struct ScriptRotation {
    float w, x, y, z;
};

ScriptRotation PackageRotation(const Quaternion& q, const ScriptRotation* before) {
    ScriptRotation r{-q.x, q.w, q.z, -q.y};
    // The dot product is taken in doubles. A negative value means the two keys are on opposite
    // sides; negating all four parts gives the same rotation. For example, previous (1,0,0,0) and
    // r (-1,0,0,0) give -1, so r becomes (1,0,0,0).
    if (before && static_cast<double>(r.w) * before->w + static_cast<double>(r.x) * before->x +
                          static_cast<double>(r.y) * before->y +
                          static_cast<double>(r.z) * before->z <
                      0.0)
        r = {-r.w, -r.x, -r.y, -r.z};
    return r;
}

} // namespace

bool ExportTake(std::unique_ptr<CameraTrack> track, std::int32_t fps, ExportFormat format,
                TextOutput& out, std::string& why) {
    if (format == ExportFormat::Csv) {
        bool headed = false;
        return SampleFixedSteps(
            std::move(track), fps, why,
            [&](std::int64_t k, float clock, const CameraNode& frame, const PlaybackPose&) {
                // exchange returns false only on the first call and sets headed, so the header is
                // written once.
                if (!std::exchange(headed, true))
                    out.append(kCameraSheetHeader);
                char line[kCameraSheetLineMax];
                // FormatCameraSheetLine returns the number of characters it wrote into line.
                out.append({line, FormatCameraSheetLine(line, k, clock, frame)});
            });
    }
    // previous is passed only once started is true, so its zero value never reaches
    // PackageRotation.
    ScriptRotation previous{};
    bool started = false;
    const bool played = SampleFixedSteps(
        std::move(track), fps, why,
        [&](std::int64_t k, float, const CameraNode& frame, const PlaybackPose&) {
            if (!started) {
                out.append(kScriptHead);
                out.append("FPS = " + std::to_string(fps) + "\n");
                out.append("# frame, position x, y, z, rotation w, x, y, z, vertical field of "
                           "view in degrees\n");
                out.append("FRAMES = [\n");
            }
            const ScriptRotation r =
                PackageRotation(frame.orientation, started ? &previous : nullptr);
            started = true;
            previous = r;
            out.append("    (" + std::to_string(k));
            for (const float v : {frame.position.x, frame.position.y, frame.position.z, r.w, r.x,
                                  r.y, r.z, frame.fieldOfView}) {
                out.append(", ");
                AppendFloat(out, v);
            }
            out.append("),\n");
        });
    // The list is closed and the body appended only when sampling succeeded.
    if (played) {
        out.append("]\n\n");
        out.append(kScriptBody);
    }
    return played;
}

} // namespace vantor::tool
