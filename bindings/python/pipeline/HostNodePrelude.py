def __init_subclass__(cls):
    import inspect

    members = dict(inspect.getmembers(cls))
    assert "process" in members, "Subclass of HostNode must define method 'process'"
    process = members["process"]
    signature = inspect.signature(process)
    parameters = list(signature.parameters.values())
    assert len(parameters) > 0 and parameters[0].name == "self", (
        'Please use "self" as the first parameter for process method'
    )

    cls.input_desc = {
        parameter.name: (None if parameter.annotation is inspect.Parameter.empty else parameter.annotation)
        for parameter in parameters[1:]
    }
    cls.output_desc = None if signature.return_annotation is inspect.Signature.empty else signature.return_annotation
    input_names = list(cls.input_desc)
    input_desc = dict(cls.input_desc)

    def processGroup(self, group):
        return process(self, *[group[name] for name in input_names])

    if len(input_names) == 1:
        # The node's loop hands the one input's message straight to process (no group object is made).
        processGroup._single_input = (input_names[0], process)

    def link_args(self, *args):
        assert len(args) == len(input_desc), "Number of arguments doesn't match the `process` method"
        for (name, annotation), output in zip(input_desc.items(), args, strict=True):
            if annotation is not None:
                assert annotation.__name__.isalpha(), "Security check failed"
                type_enum = getattr(DatatypeEnum, annotation.__name__)
                hierarchy = None
                for hierarchy in output.getPossibleDatatypes():
                    if hierarchy.datatype == type_enum or isDatatypeSubclassOf(type_enum, hierarchy.datatype):
                        break
                else:
                    output_type = hierarchy.datatype if hierarchy is not None else None
                    raise TypeError(
                        f"Input '{name}' cannot be linked due to incompatible message types. "
                        f"Input type: {type_enum} Output type: {output_type}"
                    )
            output.link(self.inputs[name])
        return self

    cls.processGroup = processGroup
    cls.link_args = link_args


node.HostNode.__init_subclass__ = classmethod(__init_subclass__)


# Typed like Pipeline.create, as strings: T exists in the type stubs only.
def createSubnode(self, class_: "type[T]", *args, **kwargs) -> "T":
    pipeline = self.getParentPipeline()
    child = pipeline.create(class_, *args, **kwargs)
    pipeline.remove(child)
    self.add(child)
    return child


node.HostNode.createSubnode = createSubnode
node.ThreadedHostNode.createSubnode = createSubnode
