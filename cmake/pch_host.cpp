// The one source of a precompiled-header host library: the library exists
// only so that its header can be compiled once and shared.
