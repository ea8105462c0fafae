// Platform layer: the drawing surface, input events, fonts, palette, off-screen slots and
// timer. Nothing above this layer talks to SDL.
#pragma once

// Releases the display and everything drawn with it; safe when nothing was ever opened.
void closegraph();

// Waits ms milliseconds (sleeping, never spinning).
void KVdelay(int ms);

// Case-insensitive comparison of names and keywords: -1, 0 or 1.
int KVstricmp(const char *s1, const char *s2);
