#pragma once
// The files of a year folder that only the program writes and that hold
// what nothing else holds, or a cache of it (the register of issued
// documents, the index of the day files), end with a check line: the year
// they belong to and a hash of every byte before it. A file cut, emptied,
// edited by hand or copied from another year's folder then tells itself
// apart from one the program wrote whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The check line of `body` for the year ("S", the year, the hash, TAB apart,
// ended by CR LF).
QByteArray CheckLineOf(QByteArrayView body, const QString& year);

// What a file's bytes are as its check line tells.
struct CheckedBytes {
    enum class State {
        Whole,   // its last line is the check of every byte before it and of the year
        NoCheck, // its last line is no check line (cut, or written without one)
        Broken,  // its last line is a check line that does not hold
    };
    State state = State::NoCheck;
    // The bytes before the check line (Whole, Broken); all of them (NoCheck).
    QByteArrayView body;
};
CheckedBytes CheckBytes(QByteArrayView bytes, const QString& year);
