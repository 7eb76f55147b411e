// FileFetch makes a file of the built resources available on demand. On the desktop every file
// is on disk: Request answers Ready at once (a missing file shows when it is read). In the
// browser the page packs only what every player needs; a file it does not pack (a language's
// catalogue or its faces) is fetched from the page's folder the first time it is asked for,
// at its path without the leading '/' ("/built/locale/ja.mo" from "built/locale/ja.mo"), and
// written into the page's file system at that path. Request says Pending until it has arrived
// (or Failed), so a caller asks again on a later frame. Bounded to kMaxBytes a file. Main thread.
#pragma once

#include <string>

namespace engine::FileFetch {

enum class State { Ready, Pending, Failed };
constexpr size_t kMaxBytes = 8 << 20;

State Request(const std::string& path);

}  // namespace engine::FileFetch
