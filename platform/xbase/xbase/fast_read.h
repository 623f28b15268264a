#pragma once
// Reading an index file in shared use without its lock, the same for both
// index formats: a read may begin without the file's lock (while the change
// counter stands, or in fast mode, see IndexFile::setFastRead) and take it
// only when a page must come from the disk; if the file changed meanwhile,
// the pages that read gave are stale and the move is made again. The file
// keeps its lock and its change counter; this keeps the state.
namespace tessarin::xbase {

class FastRead {
public:
    // Every call, also one that leaves the mode as it is, makes the next
    // read look at the file at once.
    void set(bool on) {
        on_ = on;
        lookNext_ = true;
    }
    bool on() const { return on_; }
    void lookNext() { lookNext_ = true; }

    // At the start of the outermost read: true when it goes without the lock,
    // which it may unless not allowed or asked to look: in fast mode always,
    // otherwise while the change counter, seen without a system call, stands
    // where it stood when the cached pages were read (counterUnchanged()
    // answers that, false when it cannot be seen so). Else the caller takes
    // the lock and looks now.
    template <typename CounterUnchanged>
    bool beginWithoutLock(bool allowed, CounterUnchanged counterUnchanged) {
        if (!allowed || lookNext_) {
            lookNext_ = false;
            return false;
        }
        if (!on_ && !counterUnchanged())
            return false;
        lazy_ = true;
        return true;
    }
    // The read under way began without the lock and has not taken it yet.
    bool lazy() const { return lazy_; }
    void lockTaken() { lazy_ = false; }

    // A lazy read about to go to the disk: takes the lock (lock() answers
    // whether it got it) and compares the change counter (unchanged()
    // answers whether the cache still matches the file). False when the
    // cache is stale or the lock was not had: the move is to be made again.
    template <typename Lock, typename Unchanged> bool lockLazily(Lock lock, Unchanged unchanged) {
        if (!lock()) {
            stale_ = true; // the move made again takes the lock the usual way and reports
            return false;
        }
        lazy_ = false;
        if (!unchanged())
            stale_ = true;
        return !stale_;
    }
    // Whether a lazy read found the file changed since the cached pages were
    // read; the pages it gave since then are not to be trusted.
    bool stale() const { return stale_; }
    // The move is being made again on the file as it is now.
    void reloading() { stale_ = false; }

    // At the end of the outermost read. Answers whether it went without the
    // lock throughout (then there is no lock to give back).
    bool end() {
        const bool withoutLock = lazy_;
        lazy_ = false;
        if (stale_) {
            // Nobody made the move again: the next read looks at the file first.
            stale_ = false;
            lookNext_ = true;
        }
        return withoutLock;
    }

private:
    bool on_ = false;
    bool lookNext_ = false;
    bool lazy_ = false;
    bool stale_ = false;
};

} // namespace tessarin::xbase
