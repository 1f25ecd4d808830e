#pragma once
// Moving the parameter record to and from the document for the Parameters command: the
// setup parameter set, a few document members and the process-wide settings the editor shows.
class CRoDoc;
class CTechParams;

// Fills the record from the document (every paired field, load-only ones included).
void LoadTechParams(CTechParams& params, const CRoDoc& doc);
// Writes the record back (every paired field except the load-only ones).
void StoreTechParams(const CTechParams& params, CRoDoc& doc);
