#pragma once
// Work cut into pieces that run side by side: the table readers split the
// lines of a long file on several threads, each into rows made beforehand;
// the statistics read many day files at once.

#include <QtGlobal>

#include <functional>

namespace plat {

// How many pieces a job of `size` units is cut into when each piece should
// hold at least `minPiece` of them: one for a small job, never more than the
// processors there are nor more than four.
int PieceCount(qint64 size, qint64 minPiece);

// Runs `job` on a thread of the program's own and returns at once: a thread
// an earlier job left idle takes it, or a new one when none is idle (or on
// the calling thread, before returning, when no thread can be had). The
// threads stay for later jobs: starting a thread maps its stack, which
// waits while other threads fault pages in (a day being read), and a job
// handed to a waiting thread does not. What a job throws ends with the job
// (written to the debug output): its thread stays for the jobs after it.
void RunOnThread(std::function<void()> job);

// Starts threads of the program's own, idle until RunOnThread hands them a
// job, until there are `count` of them (started earlier ones count, busy or
// not): made before they are needed, while nothing else waits on the
// process's memory map, they cost nothing when the work comes.
void PrepareThreads(int count);

// How many threads of the program's own there are (for the tests).
int ProgramThreadCount();

// Runs work(0) .. work(count - 1) all at once, work(0) on the calling thread
// and each other one on a RunOnThread thread, and returns when all are done.
// When calls throw, it still waits for every one, then throws the first
// exception thrown (the very one, as std::rethrow_exception does).
void RunTogether(int count, const std::function<void(int)>& work);

// Runs work(0) .. work(count - 1), each once, on as many threads as the
// machine has cores (at most `count`; the calling thread is one of them), and
// returns when all are done. Each call must touch only what belongs to its own
// index; results gathered by index keep the order of the indexes whatever the
// order the calls ran in. The other threads are RunTogether's. A call that
// throws stops none of the others: once every one has run, the first
// exception thrown is thrown here, as RunTogether does.
void RunTasks(int count, const std::function<void(int)>& work);

} // namespace plat
