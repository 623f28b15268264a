// The typed wrappers of the CAD program's objects against a small object
// served in this process: answers without an object, the layers answer
// passed through, a property put and the index of a layer as it was given.
#include "cadlink/iacad_application.h"
#include "cadlink/iacad_document.h"
#include "ipc/automation_client.h"
#include "ipc/automation_server.h"
#include "ipc/classes_root.h"

#include <QUuid>
#include <gtest/gtest.h>

using tessarin::cadlink::IACADAPPLICATION;
using tessarin::cadlink::IACADDOCUMENT;
using tessarin::cadlink::IACADLAYERS;

namespace {

// The members the wrappers call, answering no object where one is asked for.
class FakeLayers : public QObject {
    Q_OBJECT
public:
    // Records every index it is asked for and answers a null object, so ITEM on the wrapper must
    // yield nothing.
    Q_INVOKABLE QObject* Item(const QVariant& index) {
        indexes << index;
        return nullptr;
    }
    QVariantList indexes;
};

class FakeDocument : public QObject {
    Q_OBJECT
public:
    // Answers whatever the test stored, an object or a plain value, so both alternatives of LAYERS
    // can be driven.
    Q_INVOKABLE QVariant Layers() { return layers; }
    // Both answer a null object, which the wrappers must turn into nothing.
    Q_INVOKABLE QObject* New(const QString&) { return nullptr; }
    Q_INVOKABLE QObject* Open(const QString&) { return nullptr; }
    QVariant layers;
};

class FakeApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
public:
    Q_INVOKABLE QObject* ActiveDocument() { return document; }
    Q_INVOKABLE QObject* Preferences() { return nullptr; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) {
        visible_ = visible;
        // Counts property writes, so a test can see that one VISIBLE call sends exactly one put.
        ++puts;
    }
    QObject* document = nullptr;
    int puts = 0;

private:
    bool visible_ = false;
};

class OneClass : public tessarin::ipc::ClassesRoot {
public:
    explicit OneClass(QString clsid) : clsid_(std::move(clsid)) {}
    // Knows only the class id key of Fake.Application, compared without regard to case; every
    // other key has no value.
    std::optional<QString> defaultValue(const QString& keyPath) const override {
        if (keyPath.compare(QStringLiteral("Fake.Application\\CLSID"), Qt::CaseInsensitive) == 0)
            return clsid_;
        return std::nullopt;
    }

private:
    QString clsid_;
};

class TypedWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        // The class id is registered before the client looks it up by the name Fake.Application
        // through OneClass.
        ASSERT_TRUE(server_.registerClass(clsid_));
        const OneClass classes(clsid_);
        tessarin::ipc::AutomationClient client(classes);
        application = IACADAPPLICATION(client.GetActiveObject(QStringLiteral("Fake.Application")));
        // A null automation object would leave every test below without a target, so setup stops
        // here.
        ASSERT_FALSE(application.automationObject().isNull());
    }

    FakeApplication served;
    IACADAPPLICATION application;

private:
    const QString clsid_ = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // Declared after served, so the server is built after the object it serves and destroyed
    // before it.
    tessarin::ipc::AutomationServer server_{&served, QStringLiteral("AutoCAD")};
};

// Before a document is set, ActiveDocument answers a null object, which the wrapper turns into an
// empty optional.
TEST_F(TypedWrappers, ANullInterfaceAnswersNoObject) {
    EXPECT_FALSE(application.ACTIVEDOCUMENT().has_value());
    EXPECT_FALSE(application.PREFERENCES().has_value());

    FakeDocument document;
    served.document = &document;
    const std::optional<IACADDOCUMENT> active = application.ACTIVEDOCUMENT();
    ASSERT_TRUE(active.has_value());
    EXPECT_FALSE(active->NEW(QStringLiteral("plan.dwt")).has_value());
    EXPECT_FALSE(active->OPEN(QStringLiteral("plan.dwg")).has_value());

    FakeLayers layers;
    // Once Layers answers an object, LAYERS must hold the IACADLAYERS alternative.
    document.layers = QVariant::fromValue<QObject*>(&layers);
    const auto wrapper = active->LAYERS();
    ASSERT_TRUE(std::holds_alternative<IACADLAYERS>(wrapper));
    EXPECT_FALSE(std::get<IACADLAYERS>(wrapper).ITEM(0).has_value());
}

TEST_F(TypedWrappers, LayersThatAreNoObjectArePassedThroughUnchanged) {
    FakeDocument document;
    served.document = &document;
    // A string is no object, so it must come back unchanged as the QVariant alternative.
    document.layers = QStringLiteral("keine Layer");
    const auto answer = application.ACTIVEDOCUMENT()->LAYERS();
    ASSERT_TRUE(std::holds_alternative<QVariant>(answer));
    EXPECT_EQ(std::get<QVariant>(answer), QVariant(QStringLiteral("keine Layer")));
}

TEST_F(TypedWrappers, AnIndexGoesAsItIsAndAPutSendsOneValue) {
    FakeDocument document;
    FakeLayers layers;
    served.document = &document;
    document.layers = QVariant::fromValue<QObject*>(&layers);
    const IACADLAYERS wrapper = std::get<IACADLAYERS>(application.ACTIVEDOCUMENT()->LAYERS());
    wrapper.ITEM(3);
    wrapper.ITEM(QStringLiteral("GR_AUSSEN"));
    ASSERT_EQ(layers.indexes.size(), 2);
    EXPECT_EQ(layers.indexes.at(0).toInt(), 3);
    // The integer index must not be turned into text on its way to Item.
    EXPECT_NE(layers.indexes.at(0).metaType().id(), QMetaType::QString);
    EXPECT_EQ(layers.indexes.at(1), QVariant(QStringLiteral("GR_AUSSEN")));

    application.VISIBLE(true);
    EXPECT_EQ(served.puts, 1);
    EXPECT_TRUE(served.visible());
}

} // namespace

#include "typed_wrappers_test.moc"
