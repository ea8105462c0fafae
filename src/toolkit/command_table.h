// The application's command table: the only way the toolkit reaches application code.
// Every function name written in an interface file (buttons, drag areas, popup menus and
// their items, bound functions, the redraw function) is bound through this table while the
// file is read. The application registers its table before KVinterfaceinit; tests register
// their own.
#pragma once

// One form for every handler, so that any handler can be called from any place the
// interface file binds it without casting between function types:
//   button, menu button, menu item:  name = the button's or item's name, x = y = code = 0
//   drag area:                        x, y = cursor relative to the area, code = drag status
//   key function:                     x, y = cursor relative to the current window, code = key
//   bound (timed) function:           x, y = cursor on the screen, code = 0, name empty
//   popup menu dismissed, redraw:     name empty, x = y = code = 0
// A handler returns 1 for "handled"; the toolkit does not act on the value.
using KVHandler = int (*)(const char *name, int x, int y, int code);
// The same form with the constant of the binding last: one handler serves several names
// that differ only by a number (a list, a direction, a file of a table), so no one-line
// handler per name is needed.
using KVArgHandler = int (*)(const char *name, int x, int y, int code, int arg);

// One binding: the function name as interface files write it, and its handler: funcptr,
// or argfuncptr, which is called with arg.
struct IntrFunction {
    const char *name;
    KVHandler funcptr;
    KVArgHandler argfuncptr = nullptr;
    int arg = 0;
};

// Makes table (count entries) the command table. The table is not copied: it must outlive
// every interface model built with it (the application's is a constant array), whose
// buttons, items and functions point at its rows.
void KVregistercommands(const IntrFunction *table, int count);

// The registered table and its length (empty and 0 until something is registered).
const IntrFunction *KVcommandtable();
int KVnumcommands();

// Calls the handler of binding f with the row's constant where it takes one. An empty
// binding, or a row without a handler, calls nothing and gives 0.
int KVcallfunction(const IntrFunction *f, const char *name, int x, int y, int code);
