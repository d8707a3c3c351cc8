#pragma once
// File names as the PC took them: its file system knew no case, so a name
// typed in small letters opened the file the directory lists in capitals.
#include <memory>
#include <string>

#include "platform/machine.h"

namespace kov {

// Opens `name` for reading. When no file has that name, but exactly one file
// of the current directory has it in another case (regress.dat for
// REGRESS.DAT), that file is opened and `name` becomes its name. Otherwise
// the open's own failure is raised at `place`, as openForReading raises it.
std::unique_ptr<InputFile> openForReadingInAnyCase(Disk& disk, std::string& name, int place);

}  // namespace kov
