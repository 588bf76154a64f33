object FormModule: TFormModule
  AddInName = 'Form Add-In'
  Description = 'A module designed in a form'
  LoadBehavior = 2
  SupportedApps = [ohaWord, ohaOutlook]
  OnAddInInitialize = FormModuleAddInInitialize
  OnAddInFinalize = FormModuleAddInFinalize
end
