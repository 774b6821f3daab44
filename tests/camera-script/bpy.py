"""A tiny stand-in of a 3D package's scripting module, for checking the camera script that
vantor-track export writes: only the calls such a script makes, each recording what it was given.
Unknown attributes and data paths raise, so a misspelt call fails the check."""
import math

keys = []  # (owner name, data path, frame, value)


class _Keyed:
    _paths = ()

    def __setattr__(self, name, value):
        if name not in self._fields and not isinstance(getattr(type(self), name, None), property):
            raise AttributeError(f"{type(self).__name__} has no attribute {name!r}")
        object.__setattr__(self, name, value)

    def keyframe_insert(self, data_path, frame):
        if data_path not in self._paths:
            raise ValueError(f"{type(self).__name__} cannot key {data_path!r}")
        value = getattr(self, data_path)
        keys.append((self.name, data_path, frame, tuple(value) if isinstance(value, tuple) else value))


class CameraData(_Keyed):
    _fields = ("name", "sensor_fit", "sensor_height", "lens")
    _paths = ("lens",)

    def __init__(self, name):
        self.name = name
        self.sensor_fit = "AUTO"
        self.sensor_height = 24.0
        self.lens = 50.0

    # The angle is the lens seen through the sensor's height (with a vertical fit).
    @property
    def angle_y(self):
        return 2.0 * math.atan(self.sensor_height / (2.0 * self.lens))

    @angle_y.setter
    def angle_y(self, angle):
        object.__setattr__(self, "lens", self.sensor_height / (2.0 * math.tan(angle / 2.0)))


class Object(_Keyed):
    _fields = ("name", "data", "location", "rotation_mode", "rotation_quaternion")
    _paths = ("location", "rotation_quaternion")

    def __init__(self, name, data):
        self.name = name
        self.data = data
        self.location = (0.0, 0.0, 0.0)
        self.rotation_mode = "XYZ"
        self.rotation_quaternion = (1.0, 0.0, 0.0, 0.0)


class _New:
    def __init__(self, make):
        self._make = make
        self.made = []

    def new(self, *args):
        item = self._make(*args)
        self.made.append(item)
        return item


class _Data:
    cameras = _New(CameraData)
    objects = _New(Object)


class _Objects:
    def __init__(self):
        self.linked = []

    def link(self, obj):
        self.linked.append(obj)


class _Collection:
    objects = _Objects()


class _Render:
    fps = 24


class _Scene:
    collection = _Collection()
    render = _Render()
    camera = None
    frame_start = 1
    frame_end = 250


class _Context:
    scene = _Scene()


data = _Data()
context = _Context()
