#pragma once
// A small memory file system mounted for a test, to fill up or make
// read-only as a real disk would be: writes then fail in the system itself,
// not through a test fault. Mounting needs the right to mount; a test checks
// mounted() and skips without it.

#include <QString>

class SmallDisk {
public:
    // Mounts a file system of `bytes` at `folder` (made when missing).
    SmallDisk(const QString& folder, int bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_; }

    // Fills the disk with a file "filler" until fewer than `leave` bytes are
    // free (the file system's smallest block decides how near it gets).
    void fill(int leave = 0) const;
    // Gives the filler's room back.
    void empty() const;
    // Mounts the disk again read-only / writable.
    bool makeReadOnly() const;
    bool makeWritable() const;

private:
    QString folder_;
    bool mounted_ = false;
};
