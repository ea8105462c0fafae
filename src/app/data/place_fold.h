// Place names folded one way for every comparison of them: the names typed in "Find a
// place...", the names of a CSV being imported and the data set's own names, so that a
// name one of them finds the other finds too.
#pragma once

#include <string>

// A name as matching compares it, in words: letters in lower case, accented Latin letters
// as their base letters ("Doña" "dona", "Æ" "ae"), digits; apostrophes taken out ("O'Brien",
// "Prince George’s"); any other character a break between words, blanks single; the words
// "saint" and "sainte" written "st" and "ste", as the data set writes them. Text that is not
// UTF-8 is read a byte at a time as Latin-1 (with Windows-1252's letters and quotes), as
// older Census files and spreadsheets write it.
std::string place_key(const std::string &text);

// A key without the kind of county that ends it: "cook county" is "cook", "bethel census
// area" "bethel". "city" is no such word: "st louis city" and "st louis" (the county) are two
// places, and "carson city" is a name. Without a kind word the key as it is.
std::string without_kind_word(const std::string &key);

// A key without its blanks, for names compared whole: "de kalb" is "dekalb".
std::string key_without_blanks(const std::string &key);
