// The resources of this folder are attached to this library by qt_add_resources.
