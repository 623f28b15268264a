#pragma once
// One read of an order's file for a whole navigation call: its lock and its
// look for other writers' changes serve every step in between. A step that
// has to let writers in ends it and begins it again.
#include "xbase/index_order.h"

namespace tessarin::xbase {

class OrderReadScope {
public:
    explicit OrderReadScope(IndexFile& file) : file_(file) { (void)begin(); } // the outcome stays in status()
    ~OrderReadScope() { end(); }
    OrderReadScope(const OrderReadScope&) = delete;
    OrderReadScope& operator=(const OrderReadScope&) = delete;

    Status begin() {
        status_ = file_.beginRead();
        open_ = status_.ok();
        return status_;
    }
    void end() {
        if (open_)
            file_.endRead();
        open_ = false;
    }
    const Status& status() const { return status_; }
    bool isOpen() const { return open_; }

private:
    IndexFile& file_;
    Status status_ = Status::success();
    bool open_ = false;
};

} // namespace tessarin::xbase
