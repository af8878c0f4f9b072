/*
 * Hands the text to the store's storage and turns the reply into one toast, choosing its wording
 * by how the export went.
 */
#include "ui/widgets/ExportFile.h"

#include <QCoreApplication>
#include <QPointer>

namespace velaro {

void exportFileWithToast(AppStore& store, const QString& fileName, const QString& content, const QString& savedIn,
                         const QString& exported) {
    // The host answers later, maybe after the page that asked has gone.
    QPointer<AppStore> alive(&store);
    const QString failed = QCoreApplication::translate("velaro::ExportFile", "Esportazione non riuscita: %1");
    // Captures by value: the callback may run after this call has returned, when references to the
    // caller's strings would dangle.
    store.storage().exportFile(fileName, content, [=](const StorageReply& reply) {
        if (!alive) {
            return;
        }
        if (!reply.ok()) {
            alive->toast(failed.arg(reply.error));
        } else if (reply.value.isString() && !reply.value.toString().isEmpty()) {
            alive->toast(savedIn.arg(reply.value.toString()));
        } else {
            alive->toast(exported);
        }
    });
}

} // namespace velaro
