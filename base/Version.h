#pragma once
// The tool's version, written once: the C++ code and the library's version resource
// (host/win32/Version.rc) both take it from here, so this file holds only macros for the
// resource compiler.
#define VANTOR_VERSION_MAJOR 1
#define VANTOR_VERSION_MINOR 1

#define VANTOR_PRODUCT_NAME "Vantor"
#define VANTOR_DESCRIPTION "Vantor in-game free camera and cinematics tool"

#define VANTOR_STRINGIFY_(x) #x
#define VANTOR_STRINGIFY(x) VANTOR_STRINGIFY_(x)
// "1.1"
#define VANTOR_VERSION_TEXT                                                                        \
    VANTOR_STRINGIFY(VANTOR_VERSION_MAJOR) "." VANTOR_STRINGIFY(VANTOR_VERSION_MINOR)
// "Vantor v1.1": the overlay window's name, the About tab, the start-up message box's caption.
#define VANTOR_TITLE VANTOR_PRODUCT_NAME " v" VANTOR_VERSION_TEXT
