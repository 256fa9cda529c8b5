#pragma once
// An amount as a reader of the paper sees it: formatted as the documents
// print it ("1.234,56") and read back in cents.

#include "core/Money.h"
#include "core/Numbers.h"

#include <gtest/gtest.h>

inline qint64 PrintedCents(double amount) {
    const std::optional<Cents> c = Cents::Parse(FormatThousands2(amount));
    EXPECT_TRUE(c.has_value()) << FormatThousands2(amount).toStdString();
    return c ? c->cents() : 0;
}
