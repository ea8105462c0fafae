// Compile-time checks of constant tables. A table indexed by an enumeration is sized by its
// rows and the enumeration ends with its count, so
//   static_assert(std::size(Table) == NUM_THINGS, ...)
// catches a row missing or left over, while rows_follow_enum, for rows that carry their
// own value, catches rows out of order. same_name compares names as the toolkit looks
// them up, without regard to case.
#pragma once

#include <cstddef>

// Whether row i of rows carries value i in its member key, for every row.
template <class Row, std::size_t N, class Key>
constexpr bool rows_follow_enum(const Row (&rows)[N], Key Row::*key)
{
    for (std::size_t i = 0; i < N; i++)
        if (static_cast<std::size_t>(rows[i].*key) != i) return false;
    return true;
}

constexpr char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a and b are one name, letters of either case alike.
constexpr bool same_name(const char *a, const char *b)
{
    while (*a && lower_ascii(*a) == lower_ascii(*b)) a++, b++;
    return lower_ascii(*a) == lower_ascii(*b);
}
