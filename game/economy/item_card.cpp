/*
 * Caches the Image on the card's own object at first frame.
 */
#include "game/economy/item_card.hpp"

#include "platform/ui/graphic.hpp"

void ItemCard::OnFirstFrame() { cardImage = gameObject().GetComponent<platform::Image>(); }
