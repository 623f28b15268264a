#pragma once
// The topic MESSAGES: the CAD-side module shows its information, warnings
// and errors in this program's message boxes, and opens the about window.
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

#include <QPointer>
#include <QWidget>

namespace tessarin::dde {

class TESSARIN_APP_DDE_EXPORT MessagesTopic : public DdeTopic {
public:
    // The about window belongs to `owner`.
    explicit MessagesTopic(QWidget* owner) : owner_(owner) {}

    QString name() const override { return QStringLiteral("MESSAGES"); }
    QStringList items() const override { return {QStringLiteral("SHOW")}; }
    QString request(const QString&) override { return {}; }
    bool execute(const DdeCommand& command) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace tessarin::dde
