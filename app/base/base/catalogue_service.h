#pragma once
// What the windows that change the designation catalogue or the current
// profile tell the program's DDE service, which serves the catalogue of the
// current profile to the CAD side. The DDE service is one; the main window
// owns it and hands it out to the windows it owns.
#include <QObject>

namespace tessarin::base {

class CatalogueService {
public:
    virtual ~CatalogueService() = default;
    // Passes a notification code to the catalogue (10 after the editor saved).
    virtual bool notifyCatalogue(int code) = 0;
    // Opens the catalogue of the (new) current profile anew.
    virtual void reopenCatalogue() = 0;
};

// A window that owns the catalogue service (the main window).
class CatalogueServiceOwner {
public:
    virtual ~CatalogueServiceOwner() = default;
    // Null while it has none.
    virtual CatalogueService* catalogueService() const = 0;
};

// The service `owner` owns; null when it is no owner or has none.
inline CatalogueService* catalogueServiceOf(const QObject* owner) {
    const auto* serviceOwner = dynamic_cast<const CatalogueServiceOwner*>(owner);
    return serviceOwner != nullptr ? serviceOwner->catalogueService() : nullptr;
}

} // namespace tessarin::base
