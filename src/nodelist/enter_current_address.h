// The update's first screen: the node address as listed today.
#pragma once

namespace nodapex {

// Asks for the full address zone:net/node until one is valid, keeping it in
// currentAddress and its node number in currentNode, then finds the nodelist
// and the sysop's entry in it.
void EnterCurrentAddress();

}  // namespace nodapex
