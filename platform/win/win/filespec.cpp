#include "win/filespec.h"

namespace tessarin::win {

qsizetype FileSpec::nameStart() const {
    return fullPath_.lastIndexOf(u'/') + 1;
}

qsizetype FileSpec::extensionStart() const {
    const qsizetype dot = fullPath_.lastIndexOf(u'.');
    // A leading dot (".profile") starts a name, not an extension.
    return dot > nameStart() ? dot : fullPath_.size();
}

QString FileSpec::Path() const {
    return fullPath_.left(nameStart());
}

QString FileSpec::FileName() const {
    return fullPath_.mid(nameStart(), extensionStart() - nameStart());
}

QString FileSpec::Extension() const {
    return fullPath_.mid(extensionStart());
}

} // namespace tessarin::win
