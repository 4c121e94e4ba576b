// A report of an interactive question page (a stranger's page could send
// any text on its channel) through the list and tree readers, and any
// recorded answer through the recorded form: nothing but a list or nothing,
// and a list comes back from its recorded form text for text.
#include "exam/ListAnswer.h"
#include "fuzz/support/FailWith.h"

#include <cstddef>
#include <cstdint>

namespace {

// One empty text alone is recorded as no text at all, and an empty tree
// entry as one empty text: the only forms that do not come back as given.
QStringList asRecorded(const QStringList& items)
{
    return items.size() == 1 && items.first().isEmpty() ? QStringList{} : items;
}

TreeAnswer asRecorded(TreeAnswer tree)
{
    for (QStringList& entry : tree)
        if (entry.isEmpty())
            entry.append(QString());
    if (tree.size() == 1 && tree.front().size() == 1 && tree.front().first().isEmpty())
        tree.clear();
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const QString text = QString::fromUtf8(bytes, qsizetype(size));

    if (const std::optional<QStringList> items = list_answer::itemsFromReport(text)) {
        if (list_answer::splitItems(list_answer::joinItems(*items)) != asRecorded(*items))
            failWith("a list does not come back from its recorded form", bytes, size);
    }
    if (const std::optional<TreeAnswer> tree = list_answer::treeFromReport(text)) {
        if (list_answer::splitTree(list_answer::joinTree(*tree)) != asRecorded(*tree))
            failWith("a tree does not come back from its recorded form", bytes, size);
        if (list_answer::treeFromReport(list_answer::treeJson(*tree)) != *tree)
            failWith("the tree page's state does not read back", bytes, size);
    }
    // Any text read as a recorded answer, written again, reads the same.
    const QStringList items = list_answer::splitItems(text);
    if (list_answer::splitItems(list_answer::joinItems(items)) != asRecorded(items))
        failWith("a recorded list reads differently once written again", bytes, size);
    const TreeAnswer tree = list_answer::splitTree(text);
    if (list_answer::splitTree(list_answer::joinTree(tree)) != asRecorded(tree))
        failWith("a recorded tree reads differently once written again", bytes, size);
    return 0;
}
