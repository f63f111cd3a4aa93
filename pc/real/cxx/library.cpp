// The out-of-line parts of the C++ library that the kit's containers call
// (the library keeps them in its binary, which is 32-bit code): the error
// exits of std::vector and std::string, which end the program with a
// message, and the steps of std::map's red-black tree.
#include <map>

#include "pc/dos.h"

namespace {
// The text must end in '$', which DOS takes as the end of the string and does not print.
[[noreturn]] void fatal(const char* dollar_text, int code) {
    pc::dos_write_string_dollar(dollar_text);
    pc::dos_exit(uint8_t(code));
}
}  // namespace

namespace std {

// The library's headers call these hooks by name and expect no return, so each ends the program
// instead of throwing.
[[noreturn]] void __throw_bad_alloc() { fatal("Not enough memory\r\n$", pc::DOSERR_NO_MEMORY); }
[[noreturn]] void __throw_bad_array_new_length() { fatal("Not enough memory\r\n$", pc::DOSERR_NO_MEMORY); }
[[noreturn]] void __throw_length_error(const char*) { fatal("Not enough memory\r\n$", pc::DOSERR_NO_MEMORY); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { fatal("Internal error: out of range\r\n$", 255); }
[[noreturn]] void __throw_logic_error(const char*) { fatal("Internal error\r\n$", 255); }

namespace {
using Node = _Rb_tree_node_base;

// Moves x down to the left and its right child, which must exist, into its place; the order of the
// keys stays the same. The root is tested first because its parent is the header, whose left link
// means the first node. As root refers to the header's parent link, assigning it updates the tree
// itself.
void rotate_left(Node* x, Node*& root) {
    Node* y = x->_M_right;
    x->_M_right = y->_M_left;
    if (y->_M_left) y->_M_left->_M_parent = x;
    y->_M_parent = x->_M_parent;
    if (x == root) root = y;
    else if (x == x->_M_parent->_M_left) x->_M_parent->_M_left = y;
    else x->_M_parent->_M_right = y;
    y->_M_left = x;
    x->_M_parent = y;
}

// The mirror image: x must have a left child, which takes its place.
void rotate_right(Node* x, Node*& root) {
    Node* y = x->_M_left;
    x->_M_left = y->_M_right;
    if (y->_M_right) y->_M_right->_M_parent = x;
    y->_M_parent = x->_M_parent;
    if (x == root) root = y;
    else if (x == x->_M_parent->_M_right) x->_M_parent->_M_right = y;
    else x->_M_parent->_M_left = y;
    y->_M_right = x;
    x->_M_parent = y;
}
}  // namespace

_Rb_tree_node_base* _Rb_tree_increment(_Rb_tree_node_base* x) throw() {
    if (x->_M_right) {
        x = x->_M_right;
        while (x->_M_left) x = x->_M_left;
        return x;
    }
    Node* y = x->_M_parent;
    while (x == y->_M_right) {
        x = y;
        y = y->_M_parent;
    }
    // When the root is the last node, the climb runs through the header and back: x is then the
    // header and y the root, which is also the header's right link. Returning x gives end() there;
    // otherwise y is the next node.
    return x->_M_right != y ? y : x;
}

_Rb_tree_node_base* _Rb_tree_decrement(_Rb_tree_node_base* x) throw() {
    // For the root, too, the parent's parent is the node itself; the colour tells them apart,
    // since insertion leaves the root black.
    if (x->_M_color == _S_red && x->_M_parent->_M_parent == x) return x->_M_right;  // the header: the last node
    if (x->_M_left) {
        Node* y = x->_M_left;
        while (y->_M_right) y = y->_M_right;
        return y;
    }
    Node* y = x->_M_parent;
    while (x == y->_M_left) {
        x = y;
        y = y->_M_parent;
    }
    return y;
}

// The caller has already found the parent p and the side. Besides the tree, the header's links to
// the root, first and last node must be kept right, as begin() and stepping back from end() rely
// on them.
void _Rb_tree_insert_and_rebalance(const bool left, _Rb_tree_node_base* x, _Rb_tree_node_base* p,
                                   _Rb_tree_node_base& header) throw() {
    Node*& root = header._M_parent;
    x->_M_parent = p;
    x->_M_left = x->_M_right = nullptr;
    x->_M_color = _S_red;
    if (left) {
        p->_M_left = x;
        // In an empty tree p is the header, so the line above has already set the first node.
        if (p == &header) {
            header._M_parent = x;
            header._M_right = x;
        } else if (p == header._M_left) {
            header._M_left = x;
        }
    } else {
        p->_M_right = x;
        if (p == header._M_right) header._M_right = x;
    }
    while (x != root && x->_M_parent->_M_color == _S_red) {
        // A red parent is never the root, so this grandparent is a real node.
        Node* xpp = x->_M_parent->_M_parent;
        bool parent_is_left = x->_M_parent == xpp->_M_left;
        Node* uncle = parent_is_left ? xpp->_M_right : xpp->_M_left;
        if (uncle && uncle->_M_color == _S_red) {
            x->_M_parent->_M_color = _S_black;
            uncle->_M_color = _S_black;
            xpp->_M_color = _S_red;
            // Recolouring may leave the grandparent red under a red parent, so the check goes on
            // from there.
            x = xpp;
            continue;
        }
        if (parent_is_left) {
            // An inner child is first turned into an outer one, so that the rotation of the
            // grandparent can level the tree.
            if (x == x->_M_parent->_M_right) {
                x = x->_M_parent;
                rotate_left(x, root);
            }
            x->_M_parent->_M_color = _S_black;
            xpp->_M_color = _S_red;
            rotate_right(xpp, root);
        } else {
            if (x == x->_M_parent->_M_left) {
                x = x->_M_parent;
                rotate_right(x, root);
            }
            // Inserting 1, 2, 3 comes here with x = 3: 2 turns black, 1 red, and the rotation puts
            // 2 on top. The black parent then ends the loop.
            x->_M_parent->_M_color = _S_black;
            xpp->_M_color = _S_red;
            rotate_left(xpp, root);
        }
    }
    // The recolouring may have climbed to the root and left it red.
    root->_M_color = _S_black;
}

}  // namespace std
