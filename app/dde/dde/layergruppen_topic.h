#pragma once
// The topic LAYERGRUPPEN: the CAD-side module walks the layers of a layer
// group ("OPEN", "INIT_GRUPPE", then "LAYERNAME" and "SKIP_LAYER" until the
// answer is empty, "CLOSE").
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

#include <memory>

namespace tessarin::catalogue {
class dbLG;
}
namespace tessarin::catalogue {
class dbLGI;
}

namespace tessarin::dde {

class TESSARIN_APP_DDE_EXPORT LayergruppenTopic : public DdeTopic {
public:
    LayergruppenTopic();
    ~LayergruppenTopic() override;

    QString name() const override { return QStringLiteral("LAYERGRUPPEN"); }
    QStringList items() const override { return {QStringLiteral("NAME"), QStringLiteral("LAYERNAME")}; }
    QString request(const QString& item) override;
    bool execute(const DdeCommand& command) override;

private:
    bool isOpen() const { return groups_ && layers_; }
    void open();
    void close();
    void findGroup(const QString& name);
    void nextGroup();
    void nextLayer();
    // The layer table on the first layer of the current group, or at its end.
    void toFirstLayerOfGroup();
    int currentGroup() const;

    std::unique_ptr<catalogue::dbLG> groups_;
    std::unique_ptr<catalogue::dbLGI> layers_;
};

} // namespace tessarin::dde
