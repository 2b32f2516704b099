// Filled by the plug-in framework.
