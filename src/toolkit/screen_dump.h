// Screen dumps: the file names "tarnwk00.bmp" ... "tarnwk99.bmp" and friends.
#pragma once

// Kinds of dump file (the application's GraphicsFileType): 0 none, 1 16-colour BMP,
// 2 grey PostScript, 3 colour PostScript, 4 GIF.
// The extension of a kind (".bmp", ".ps", ".gif"), or nullptr for none or an unknown kind.
const char *dump_extension(int filetype);

// The first name base + two digits (00 to 99) + ext that names nothing in the working
// directory, into fname (room for 81 characters). 1, or 0 when all hundred are taken or the
// name would not fit.
int find_dump_name(const char *base, const char *ext, char *fname);
