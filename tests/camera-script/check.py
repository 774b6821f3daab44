"""Runs a camera script from vantor-track export against the stand-in module beside this file and
checks the keys it makes against the camera sheet of the same take: one key of each kind per
picture, and the first and last pictures' position, view and field of view.
Usage: check.py SCRIPT SHEET FPS"""
import csv
import math
import os
import runpy
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402  the stand-in


def f32(text):
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def game_rows(qx, qy, qz, qw):
    """Rows 0, 1, 2 of the game's pose matrix: the camera's right, down and forward in the world."""
    return (
        (1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qw * qz), 2 * (qx * qz - qw * qy)),
        (2 * (qx * qy - qw * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qw * qx)),
        (2 * (qx * qz + qw * qy), 2 * (qy * qz - qw * qx), 1 - 2 * (qx * qx + qy * qy)),
    )


def package_axes(w, x, y, z):
    """The package camera's local X, Y and Z axes in the world, from its rotation (w, x, y, z)."""
    return (
        (1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)),
        (2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)),
        (2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)),
    )


def close(a, b, what):
    if any(abs(p - q) > 1e-5 * max(1.0, abs(p)) for p, q in zip(a, b)):
        sys.exit(f"FAIL: {what}: {a} != {b}")


def main():
    script, sheet, fps = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(sheet, newline="") as f:
        rows = list(csv.DictReader(f))
    runpy.run_path(script, run_name="__main__")

    cameras, objects = bpy.data.cameras.made, bpy.data.objects.made
    if len(cameras) != 1 or len(objects) != 1 or bpy.context.scene.collection.objects.linked != objects:
        sys.exit("FAIL: the script does not make and link exactly one camera")
    camera = objects[0]
    if camera.data is not cameras[0] or bpy.context.scene.camera is not camera:
        sys.exit("FAIL: the camera object is not the scene's camera with its camera data")
    scene = bpy.context.scene
    if scene.render.fps != fps or (scene.frame_start, scene.frame_end) != (0, len(rows) - 1):
        sys.exit(f"FAIL: scene {scene.render.fps} fps, frames {scene.frame_start}-{scene.frame_end}")
    if camera.rotation_mode != "QUATERNION" or cameras[0].sensor_fit != "VERTICAL":
        sys.exit("FAIL: rotation mode or sensor fit")

    by_path = {}
    for owner, path, frame, value in bpy.keys:
        by_path.setdefault(path, []).append((frame, value))
    for path in ("location", "rotation_quaternion", "lens"):
        frames = [frame for frame, _ in by_path.get(path, [])]
        if frames != list(range(len(rows))):
            sys.exit(f"FAIL: {path} keyed on {len(frames)} frames, the sheet has {len(rows)} pictures")

    for k in (0, len(rows) - 1):
        row = rows[k]
        where = by_path["location"][k][1]
        close(where, [f32(row[c]) for c in ("x", "y", "z")], f"picture {k}'s position")
        right, down, forward = game_rows(*(f32(row[c]) for c in ("qx", "qy", "qz", "qw")))
        x, y, z = package_axes(*by_path["rotation_quaternion"][k][1])
        # The package camera looks along its -Z with +Y up: its axes are right, up and backward.
        close(x, right, f"picture {k}'s right")
        close(y, [-v for v in down], f"picture {k}'s up")
        close(z, [-v for v in forward], f"picture {k}'s backward")
        lens = by_path["lens"][k][1]
        angle = 2.0 * math.atan(cameras[0].sensor_height / (2.0 * lens))
        close([math.degrees(angle)], [f32(row["fov"])], f"picture {k}'s field of view")
    print(f"camera script: {len(rows)} frames keyed, first and last poses match the sheet")


main()
