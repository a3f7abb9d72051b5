/*
 * Copies the bound replicator's state picture onto an Image at every Update, so a state change
 * shows without a notification.
 */
#include "screens/camp/ReplicatorImageSelfUpdater.h"

#include "platform/Image.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "screens/camp/ReplicatorImageManager.h"

namespace korvane {

void ReplicatorImageSelfUpdater::BindReplicator(const std::shared_ptr<Replicator>& rep) {
    _bound = rep;
    // Refreshes at once, so a new binding does not wait for the next tick.
    Update(0.0f);
}

void ReplicatorImageSelfUpdater::Update(float) {
    Image* i = image ? image.get() : node()->GetComponent<Image>();
    if (i) i->sprite = ReplicatorImageManager::ImageFor(_bound.get());
}

} // namespace korvane
