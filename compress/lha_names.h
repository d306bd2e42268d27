// Names in LHA headers as UTF-8. A name that is valid UTF-8 is taken as it
// stands. Any other is converted from the code page its header's system
// implies: Shift_JIS (code page 932) for the systems whose archives came
// mostly from Japan, where the format began (MS-DOS, Windows, Human68k,
// FM Towns, OS/2, Java, and headers that name no system), ISO 8859-1 for the
// rest (Amiga, Atari, Macintosh, Unix ...). Shift_JIS's lead bytes are
// paired with their trail bytes before anything else looks at the name, so
// that a trail byte 0x5C is part of its letter, not a '\' between
// directories. A name that is not Shift_JIS (a byte that pairs with
// nothing) is taken as ISO 8859-1: Western names from the systems that
// name no system (jLHA's, say) come out as they were meant.
#pragma once

#include <cstdint>
#include <string>

namespace lha {

std::string NameToUtf8(const std::string& stored, uint8_t os_id);

}  // namespace lha
