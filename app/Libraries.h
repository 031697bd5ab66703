#pragma once
/// The executable starts without Qt: the windows and the commands that measure fonts live in
/// shared libraries installed beside it, loaded only by the paths that use them.

namespace corvina::app {

/// The designer's windows (libcorvina_gui.so), entry corvina_gui_main.  The media player
/// they use is a library of its own (libcorvina_media.so), loaded at the first play.
inline constexpr const char* kGuiLibrary = "libcorvina_gui.so";
inline constexpr const char* kGuiEntry = "corvina_gui_main";
/// The commands that need font metrics (libcorvina_fonts.so), entry corvina_fonts_main.
inline constexpr const char* kFontsLibrary = "libcorvina_fonts.so";
inline constexpr const char* kFontsEntry = "corvina_fonts_main";

/// Loads `library` from the executable's folder (the build tree) or ../lib/corvina beside it
/// (an installed tree) and runs its `entry`(argc, argv); a library that cannot be loaded is
/// reported on stderr naming it, and gives exit code 1.
int RunFromLibrary(const char* library, const char* entry, int argc, char** argv);

}  // namespace corvina::app
